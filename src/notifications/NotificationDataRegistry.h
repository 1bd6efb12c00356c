#pragma once
#include <memory>
#include <string>

#include "host/ClassRegistry.h"
#include "notifications/NotificationData.h"

// The banner data classes by name, as the templates' NotificationDataReflection spells them.
using NotificationDataRegistry = host::ClassRegistry<NotificationData>;

// Registers the six data classes; safe to call more than once.
void RegisterNotificationDataClasses();
