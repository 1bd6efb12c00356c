/*
 * Fills a home-screen icon from its descriptor and passes taps to the window; without a descriptor
 * a tap still plays its sound.
 */
#include "shell/AppGrid.h"

#include "host/Instance.h"
#include "shell/AppInfo.h"
#include "shell/ShellArt.h"
#include "shell/ViewController.h"

void AppGrid::LoadInfo() {
    if (!AppInfo) return;
    ShellArt::SetPicture(AppIcon, AppInfo->AppIcon);
    ShellArt::SetText(AppName, AppInfo->AppName);
    AppInfo->LoadAppInfo();
}

void AppGrid::OnClick() {
    ViewController* window = host::Find<ViewController>();
    if (window && AppInfo) window->ClickApp(*AppInfo);
    ShellArt::PlaySound(AudioManaging::AudioEnum::Button_Default);
}
