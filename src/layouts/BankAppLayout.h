#pragma once

// The bank app: "BankApp" with its controller, its store of activities and its one scrolling page
// (the balance, the balance graph with its grid and zero line, and the activity list). main.cpp
// calls this once before the phone loads it.
void RegisterBankAppScene();
// Builds the scene's objects now, into whatever scene is being built.
void BuildBankApp();
