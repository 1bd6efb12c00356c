#pragma once
#include <string>

#include "shell/Utility.h"

// The record a caller fills before pushing a banner; one subclass per template. Each subclass's
// constructor calls its initialize(), which sets the template's own app and id (a base
// constructor cannot reach the subclass's override in C++).
class NotificationData {
public:
    virtual ~NotificationData() = default;

    Utility::App App() const { return app; }
    const std::string& TemplateId() const { return templateId; }

    Utility::App app = Utility::Text;
    std::string templateId;

protected:
    virtual void initialize() = 0;
};
