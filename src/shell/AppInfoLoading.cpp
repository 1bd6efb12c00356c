/*
 * Passes its descriptor on at the first frame, if it has one.
 */
#include "shell/AppInfoLoading.h"

void AppInfoLoading::Start() {
    if (AppInfo) AppInfo->LoadAppInfo();
}
