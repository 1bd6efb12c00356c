#pragma once

// The mail app: "MailApp" with its controller, its two stores and its two pages (the inbox and an
// open thread with the reply window). main.cpp calls this once before the phone loads it.
void RegisterMailAppScene();
// Builds the scene's objects now, into whatever scene is being built.
void BuildMailApp();
