// The WebBrowser control renders in a legacy document mode unless the
// program is named in the per-user FEATURE_BROWSER_EMULATION feature control.
// Present-day game pages break in that mode, so at start-up the program
// names its own file there with the control's current standards mode.
#pragma once

namespace tarnwick::win32 {

// The value <program file name> = DWORD 11001 under HKCU, key
// Software\Microsoft\Internet Explorer\Main\FeatureControl\FEATURE_BROWSER_EMULATION.
void UseCurrentBrowserStandardsMode();

}  // namespace tarnwick::win32
