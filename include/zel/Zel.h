/// \file
/// Zel.h: the whole client interface in one include.
///
///     #include <zel/Zel.h>
///
/// brings in every public class of the library (requests, results, callbacks,
/// value types, events, listeners, the session, the trace log and the error
/// record), the request engine it works with (Orv_Engine and its base classes)
/// and the convenience layer: callbacks from lambdas (ZelCallback.h), waiting
/// for a request's answers (ZelWait.h), monikers from nodes and texts
/// (ZelMoniker.h) and the event masks (ZelEventMask.h). A backend has its own
/// umbrella header (the in-memory backend's is zel/ZelMemory.h).
///
/// Each class keeps its own header (Zel_Node.h, Zel_ResultCB.h, ...); code
/// that wants to include less includes those.
#ifndef ZEL_ZEL_H
#define ZEL_ZEL_H

#include "zel_version.h"

// The request engine and the threading stand-ins.
#include "Orv.h"
#include "Orv_Engine.h"
#include "Orv_Request.h"
#include "Orv_RequestID.h"
#include "Orv_Result.h"
#include "Orv_ResultQ.h"
#include "Orv_ResultsCB.h"
#include "Threads_Mutex.h"
#include "Threads_MutexTenure.h"

// Trace log, error record, request and result bases.
#include "Zel_Debug.h"
#include "Zel_Error.h"
#include "Zel_GenericRes.h"
#include "Zel_Message.h"
#include "Zel_Req.h"
#include "Zel_Res.h"

// Requests: one header per request class (Zel_<Stem>Req.h), all of them.
#include "zel_request_headers.h"

// Results.
#include "Zel_AddDependencyRes.h"
#include "Zel_AssociationsRes.h"
#include "Zel_CheckinRes.h"
#include "Zel_CheckinUpdateRes.h"
#include "Zel_ChildrenRes.h"
#include "Zel_CreateFolderUniqueRes.h"
#include "Zel_CreateNodeUniqueRes.h"
#include "Zel_CreateReservationRes.h"
#include "Zel_DeleteNodeRes.h"
#include "Zel_DeleteRes.h"
#include "Zel_GetApplicationSettingsRes.h"
#include "Zel_GetChildrenRes.h"
#include "Zel_GetLinkedProjectsRes.h"
#include "Zel_GetNodeRes.h"
#include "Zel_GetReservationsRes.h"
#include "Zel_GetSyncedProjRootRes.h"
#include "Zel_GetUserSettingsRes.h"
#include "Zel_MediaResolutionsRes.h"
#include "Zel_NodePermissionsRes.h"
#include "Zel_NodeResolutionsRes.h"
#include "Zel_RemoveReservationRes.h"
#include "Zel_RenameUniqueRes.h"
#include "Zel_SetApplicationSettingsRes.h"
#include "Zel_SetUserSettingsRes.h"
#include "Zel_SettingsRes.h"
#include "Zel_StartupRes.h"

// Callbacks.
#include "Zel_AnalyzeCB.h"
#include "Zel_AssociationsCB.h"
#include "Zel_CheckinCB.h"
#include "Zel_CheckinUpdateCB.h"
#include "Zel_ChildrenAtCB.h"
#include "Zel_ChildrenAtMonikerCB.h"
#include "Zel_ChildrenCB.h"
#include "Zel_ConditionalSetPropertiesCB.h"
#include "Zel_CopyNodeCB.h"
#include "Zel_CreateFolderCB.h"
#include "Zel_CreateFolderUniqueCB.h"
#include "Zel_CreatePropertyCB.h"
#include "Zel_CreateReservationCB.h"
#include "Zel_DeleteCB.h"
#include "Zel_DependencyCB.h"
#include "Zel_DirCB.h"
#include "Zel_FrameLocatorListCB.h"
#include "Zel_FrameRestrictionListCB.h"
#include "Zel_GetApplicationSettingsCB.h"
#include "Zel_GetChildrenCB.h"
#include "Zel_GetReservationsCB.h"
#include "Zel_GetSettingsCB.h"
#include "Zel_GetUserSettingsCB.h"
#include "Zel_LoginBriefCB.h"
#include "Zel_LoginCB.h"
#include "Zel_MediaResolutionsCB.h"
#include "Zel_MobBinaryCB.h"
#include "Zel_MobBinaryDnDCB.h"
#include "Zel_MobHeadframeCB.h"
#include "Zel_MobNodeCB.h"
#include "Zel_MonikerCB.h"
#include "Zel_MoveNodeCB.h"
#include "Zel_NodeCB.h"
#include "Zel_NodePermissionsCB.h"
#include "Zel_NodeResolutionsCB.h"
#include "Zel_PropertyListCB.h"
#include "Zel_QueryCB.h"
#include "Zel_RefreshNodeCB.h"
#include "Zel_RemoveReservationCB.h"
#include "Zel_RenameNodeCB.h"
#include "Zel_RenameUniqueCB.h"
#include "Zel_ResultBoolCB.h"
#include "Zel_ResultCB.h"
#include "Zel_RootNodeCB.h"
#include "Zel_SaveSettingsCB.h"
#include "Zel_ServerCheckCB.h"
#include "Zel_SetApplicationSettingsCB.h"
#include "Zel_SetPropertiesCB.h"
#include "Zel_SetUserSettingsCB.h"
#include "Zel_SettingsCB.h"
#include "Zel_StartupCB.h"

// Value types.
#include "Zel_Dependency.h"
#include "Zel_DependencySPList.h"
#include "Zel_Directory.h"
#include "Zel_DirectoryList.h"
#include "Zel_Filename.h"
#include "Zel_FrameLocator.h"
#include "Zel_FrameProperty.h"
#include "Zel_FramePropertyList.h"
#include "Zel_LoginCredentials.h"
#include "Zel_MimeTypeSpec.h"
#include "Zel_MimeTypeValue.h"
#include "Zel_MobAttr.h"
#include "Zel_MobAttrList.h"
#include "Zel_MobDesc.h"
#include "Zel_MobDescList.h"
#include "Zel_MobID.h"
#include "Zel_MobIDList.h"
#include "Zel_MobPropertyChange.h"
#include "Zel_Node.h"
#include "Zel_NodeList.h"
#include "Zel_NodePermissions.h"
#include "Zel_Property.h"
#include "Zel_PropertyKeyInfo.h"
#include "Zel_PropertyKeyInfoList.h"
#include "Zel_PropertyKeyType.h"
#include "Zel_PropertyKeys.h"
#include "Zel_PropertyList.h"
#include "Zel_PropertyManager.h"
#include "Zel_QuerySpec.h"
#include "Zel_ResolutionID.h"
#include "Zel_ResolutionIDList.h"
#include "Zel_SequenceKeys.h"
#include "Zel_Setting.h"
#include "Zel_SettingList.h"

// Events, listeners, connection news and the session.
#include "Zel_ConnectionListener.h"
#include "Zel_Event.h"
#include "Zel_EventCB.h"
#include "Zel_EventChildAdded.h"
#include "Zel_EventChildRemoved.h"
#include "Zel_EventChildUpdated.h"
#include "Zel_EventListener.h"
#include "Zel_EventListenerFolder.h"
#include "Zel_EventListenerSPList.h"
#include "Zel_EventRes.h"
#include "Zel_IEventListenerFolder.h"
#include "Zel_IIEventListenerFolder.h"
#include "Zel_NodeListener.h"
#include "Zel_Session.h"
#include "Zel_StatusNotificationCB.h"
#include "Zel_StatusNotificationRes.h"

// The convenience layer.
#include "ZelCallback.h"
#include "ZelEventMask.h"
#include "ZelMoniker.h"
#include "ZelWait.h"

#endif
