// Fuzz target: Zel_MobIDList and Zel_MobID under operation sequences, against
// a plain model: two lists of shared identifier objects.
//
// Operations on two lists A and B: add, remove (the first equal entry),
// clear, copy construction (the copy shares the objects), assignment from
// the other list and from itself (the entries become the other list's,
// shared), index lookups in and past the end, and a change made through a
// shared entry (seen through every list holding it). After every step each
// list holds exactly the model's objects (the same pointers) in order, with
// the model's texts. Identifiers compare by their texts: == is exact, < is
// QString's order of UTF-16 code units, and the two agree.
#include "fuzz_support.h"

#include "Zel_MobID.h"
#include "Zel_MobIDList.h"

#include <QString>

#include <boost/shared_ptr.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using Entries = std::vector<boost::shared_ptr<Zel_MobID>>;

void compare(const Zel_MobIDList& list, const Entries& model, const char* step)
{
    ZEL_FUZZ_CHECK(list.size() == model.size(), step,
                   QStringLiteral("size %1, model %2").arg(list.size()).arg(model.size()));
    for (std::size_t i = 0; i < model.size(); ++i) {
        const boost::shared_ptr<Zel_MobID> entry = list.getMobID(i);
        ZEL_FUZZ_CHECK(entry == model[i], step, QStringLiteral("entry %1 is not the shared object").arg(i));
    }
    ZEL_FUZZ_CHECK(!list.getMobID(model.size()), "an index at the end gives an empty pointer");
    ZEL_FUZZ_CHECK(!list.getMobID(model.size() + 1000000007ull), "an index past the end gives an empty pointer");
}

const char* const kIds[] = {
    "",
    "060a2b340101010101010f00.13000000.0001",
    "060a2b340101010101010f00.13000000.0002",
    "a",
    "A",
    "ab",
    "b",
    "\xc3\xa9",
    "e\xcc\x81",
    "\xef\xbf\xbd",
};

QString id(ZelFuzz::Reader& in)
{
    const unsigned count = sizeof(kIds) / sizeof(kIds[0]);
    const unsigned choice = in.byte();
    return choice < 12 * count ? QString::fromUtf8(kIds[choice % count]) : in.text(6);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ZelFuzz::Reader in(data, size);
    Zel_MobIDList lists[2];
    Entries models[2];
    for (int steps = 0; !in.atEnd() && steps < 96; ++steps) {
        const unsigned op = in.byte();
        const int which = op & 1;
        Zel_MobIDList& list = lists[which];
        Entries& model = models[which];
        switch ((op >> 1) % 8) {
        case 0: {
            const QString text = id(in);
            list.add(Zel_MobID(text));
            const boost::shared_ptr<Zel_MobID> added = list.getMobID(model.size());
            ZEL_FUZZ_CHECK(added && added->toZelString() == text, "add appends an equal identifier", text);
            for (const auto& entry : models[0])
                ZEL_FUZZ_CHECK(entry != added, "add makes a new object");
            for (const auto& entry : models[1])
                ZEL_FUZZ_CHECK(entry != added, "add makes a new object");
            model.push_back(added);
            break;
        }
        case 1: {
            const QString text = id(in);
            list.remove(Zel_MobID(text));
            for (auto it = model.begin(); it != model.end(); ++it) {
                if ((*it)->toZelString() == text) {
                    model.erase(it);
                    break;
                }
            }
            break;
        }
        case 2:
            list.clear();
            model.clear();
            break;
        case 3: {
            const Zel_MobIDList copy(list);
            compare(copy, model, "a copy shares the entries");
            break;
        }
        case 4:
            list = lists[1 - which];
            model = models[1 - which];
            break;
        case 5: {
            Zel_MobIDList& self = list;
            list = self;
            break;
        }
        case 6:
            if (!model.empty()) {
                // A change through a shared entry is seen by every holder.
                const std::size_t index = in.byte() % model.size();
                const QString text = id(in);
                *list.getMobID(index) = Zel_MobID(text);
                ZEL_FUZZ_CHECK(model[index]->toZelString() == text, "the entry is the shared object");
            }
            break;
        case 7: {
            const Zel_MobID a(id(in));
            const Zel_MobID b(id(in));
            const QString& x = a.toZelString();
            const QString& y = b.toZelString();
            ZEL_FUZZ_CHECK((a == b) == (x == y), "== is exact text equality", x + QStringLiteral(" / ") + y);
            ZEL_FUZZ_CHECK((a != b) == !(a == b), "!= negates ==", x + QStringLiteral(" / ") + y);
            ZEL_FUZZ_CHECK((a < b) == (x < y), "< is the order of UTF-16 code units", x + QStringLiteral(" / ") + y);
            ZEL_FUZZ_CHECK((a == b) == (!(a < b) && !(b < a)), "== and < agree", x + QStringLiteral(" / ") + y);
            ZEL_FUZZ_CHECK(a.isEmpty() == x.isEmpty(), "isEmpty", x);
            break;
        }
        }
        compare(lists[0], models[0], "list A after a step");
        compare(lists[1], models[1], "list B after a step");
    }
    return 0;
}
