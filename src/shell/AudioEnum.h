#pragma once

namespace AudioManaging {

// The sound effects, keyed by their integer value in the clip table.
enum class AudioEnum {
    Bank_Notifi = 0,
    Button_Default = 1,
    Circle_Notifi = 2,
    Email_Sent = 3,
    Email_Notifi_A = 4,
    Email_Notifi_B = 5,
    Text_Sent = 6,
    Text_Notifi_A = 7,
    Text_Notifi_B = 8,
    Text_Received = 9,
};

}  // namespace AudioManaging
