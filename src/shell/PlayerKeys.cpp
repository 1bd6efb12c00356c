/*
 * Polls two keys on the frame they go down; the menu key does nothing while no ViewController
 * exists.
 */
#include "shell/PlayerKeys.h"

#include "host/Instance.h"
#include "host/input/Input.h"
#include "shell/ReadAloud.h"
#include "shell/ViewController.h"

void PlayerKeys::Update() {
    using host::Input;
    using host::KeyCode;
    if (Input::GetKeyDown(KeyCode::V)) ReadAloud::Toggle();
    if (Input::GetKeyDown(KeyCode::Menu))
        if (ViewController* phone = host::Find<ViewController>()) phone->OpenApp(Utility::Setting);
}
