/*
 * Prepares a playthrough in the calling process and returns before it has played; the caller steps
 * the frames.
 */
#include "InProcessPlay.h"

#include "host/Object.h"
#include "host/Scene.h"
#include "host/Storage.h"
#include "host/Time.h"
#include "layouts/GameScenes.h"
#include "player/AutoPlayer.h"

namespace e2e {

AutoPlayer* StartFirstReplyPlay(int profileId) {
    host::Storage::SetAppDataPath(KEELSTONE_ASSETS_DIR);
    RegisterGameScenes();
    host::SceneManager::LoadScene("Start");
    host::Object* holder = host::Object::Create("AutoPlayer");
    // The player has to outlast the start scene, so its object is kept when another scene loads.
    host::DontDestroyOnLoad(holder);
    auto* player = holder->AddComponent<AutoPlayer>();
    player->policy = AutoPlayer::ReplyPolicy::First;
    player->start = AutoPlayer::StartChoice::NewGame;
    player->profileId = profileId;
    host::Time::timeScale = 1000;
    return player;
}

}  // namespace e2e
