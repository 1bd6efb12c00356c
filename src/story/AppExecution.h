#pragma once
#include <memory>
#include <string>
#include <vector>

#include "shell/Money.h"
#include "shell/Utility.h"

class AppCallback;

// One executable step of a situation for one app, built by the situation loader from one content
// row. Nodes are shared (callbacks leading to them, the app holding them pending, progress
// bookkeeping) and never copied: pass them as std::shared_ptr<AppExecution>.
class AppExecution {
public:
    AppExecution() = default;
    AppExecution(const AppExecution&) = delete;
    AppExecution& operator=(const AppExecution&) = delete;
    virtual ~AppExecution() = default;

    std::string AppExe_Id;                      // ID of the content row; the key of saved progress
    Utility::App ExecutingApp = Utility::Text;  // the app that plays it
    int Situation_Id = -1;
    int Cluster_Id = -1;
};

using AppExecutionPtr = std::shared_ptr<AppExecution>;
using AppCallbackPtr = std::shared_ptr<AppCallback>;

// A text-message node.
class TextMsgObj : public AppExecution {
public:
    TextMsgObj() { ExecutingApp = Utility::Text; }

    std::string speaker;
    bool playerTalking = false;
    std::vector<std::string> message;      // one entry per line of the row's Content
    std::vector<AppCallbackPtr> nextText;  // one slot per Next entry; null where nothing was built
    std::vector<std::string> nextmessage;  // first line of the node behind nextText[i], or empty
    Money::Cents bankImpact = 0;
    std::string relationshipImpacted;  // member index, or the member's name when a circle message exists
    float relationshipImpact = 0;
};

// An e-mail node.
class EmailExecutionObj : public AppExecution {
public:
    EmailExecutionObj() { ExecutingApp = Utility::Mail; }

    std::string WithWho;
    bool IsPlayerTalking = false;
    std::string Subject;
    std::string Content;
    std::vector<std::string> NextEmail;  // Content of the node behind NextEmailCallback[i], or empty
    std::vector<std::string> OptionDescription;
    std::vector<AppCallbackPtr> NextEmailCallback;
};

// A news node: one item, whose single callback always ends its situation.
class NewsExec : public AppExecution {
public:
    NewsExec() { ExecutingApp = Utility::News; }

    std::string title;
    std::string description;
    std::string iconPath;
    AppCallbackPtr appCallback;
};

// Declared for completeness; bank and circle changes travel as callback listeners instead.
class BankExec : public AppExecution {
public:
    BankExec() { ExecutingApp = Utility::Bank; }
    float AmountChange = 0;
};

class TeamExec : public AppExecution {
public:
    TeamExec() { ExecutingApp = Utility::Team; }
    std::string member;
};
