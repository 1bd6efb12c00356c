/*
 * Compares the window's height with its open position on enabling and on each update, and sets
 * corners and status bar to match.
 */
#include "shell/WindowCorners.h"

#include <cmath>

#include "host/Instance.h"
#include "host/Object.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "shell/ViewController.h"

void WindowCorners::Apply() {
    const ViewController* window = host::Find<ViewController>();
    if (!image || !window) return;
    host::Vec3 open = window->m_appPanelView.m_appWindowTargetPos;
    // With a target y of 0, 0.4 counts as at rest and 0.5 does not.
    bool atRest = std::fabs(transform()->position().y - open.y) < 0.5f;
    image->SetCornerRadius(atRest ? 0.f : radius);
    if (statusBar && statusBar->activeSelf() != atRest) statusBar->SetActive(atRest);
}
