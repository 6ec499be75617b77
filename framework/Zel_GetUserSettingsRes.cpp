/*
 * Queues user-settings results, each a settings type from Zel_GetUserSettingsCB with a text value
 * and an error. A successful item is reported by handing the type and text to the callback.
 */
#include "Zel_GetUserSettingsRes.h"

#include "zel_resultitems_p.h"

#include <utility>

Zel_GetUserSettingsRes::ResultItem::ResultItem(Zel_GetUserSettingsCB::UserSettingsType type, QString text,
                                               boost::shared_ptr<Zel_Error> error)
    : mType(type)
    , mText(std::move(text))
    , mError(std::move(error))
{
}

Zel_GetUserSettingsRes::ResultItem::~ResultItem() = default;

Zel_GetUserSettingsRes::Zel_GetUserSettingsRes(boost::shared_ptr<Zel_GetUserSettingsCB> callback, bool finalResult)
    : Zel_GenericRes(callback, finalResult)
    , mCallback(std::move(callback))
    , mCursor(0)
{
}

Zel_GetUserSettingsRes::Zel_GetUserSettingsRes(const Zel_GetUserSettingsRes& other) = default;
Zel_GetUserSettingsRes& Zel_GetUserSettingsRes::operator=(const Zel_GetUserSettingsRes& other) = default;
Zel_GetUserSettingsRes::~Zel_GetUserSettingsRes() = default;

void Zel_GetUserSettingsRes::setResult(Zel_GetUserSettingsCB::UserSettingsType type, QString text,
                                       boost::shared_ptr<Zel_Error> error)
{
    // The type is copied and the text moved; nothing checks that a type is queued only once, so
    // repeated types become separate items.
    mItems.emplace_back(type, std::move(text), ZelResults::errorRecord(std::move(error)));
}

void Zel_GetUserSettingsRes::callSucceeded(Zel_GetUserSettingsCB& callback, const ResultItem& item)
{
    // Type and text arrive together in one call, without the error.
    callback.succeeded(item.mType, item.mText);
}
