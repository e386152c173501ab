/*
 * Gives the process-state registry a named reset function for each device service listed here.
 * Nothing is reset at this point: the functions are passed by address, for the registry to call.
 */
#include "platform/RegisterPlatform.h"

#include "platform/ads/AdSdk.h"
#include "platform/device/Device.h"
#include "platform/engine/ProcessState.h"
#include "platform/input/Input.h"
#include "platform/notify/Notifications.h"
#include "platform/prefs/Preferences.h"
#include "platform/present/Focus.h"
#include "platform/present/ScreenLayout.h"
#include "platform/present/UiPointer.h"
#include "platform/settings/Settings.h"
#include "platform/storage/DataFolder.h"
#include "platform/text/Texts.h"

namespace platform {

void RegisterPlatform() {
    using engine::ProcessState;
    ProcessState::OnReset("Input", &Input::ResetForNewProcess);
    ProcessState::OnReset("Device", &Device::ResetForNewProcess);
    ProcessState::OnReset("DataFolder", &DataFolder::ResetForNewProcess);
    ProcessState::OnReset("Preferences", &Preferences::ResetForNewProcess);
    ProcessState::OnReset("Notifications", &Notifications::ResetForNewProcess);
    // This one drops the notification listeners and puts in a new DesktopAdSdk, so loads under
    // way, the GDPR override and the consent held in memory start over, while the consent file
    // stays on disk.
    ProcessState::OnReset("AdSdk", &AdSdk::ResetForNewProcess);
    ProcessState::OnReset("Settings", &Settings::ResetForNewProcess);
    ProcessState::OnReset("Texts", &Texts::ResetForNewProcess);
    ProcessState::OnReset("UiPointer", &present::UiPointer::ResetForNewProcess);
    ProcessState::OnReset("ScreenLayout", &present::ScreenLayout::ResetForNewProcess);
    ProcessState::OnReset("Focus", &present::Focus::ResetForNewProcess);
}

}  // namespace platform
