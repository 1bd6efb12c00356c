/* The browser has no DNS resolver to ask; gio links against one, and the game never resolves a
 * name, so every query fails as it would without a network. */
#include <netdb.h>

int res_query(const char* name, int cls, int type, unsigned char* answer, int length) {
    (void)name, (void)cls, (void)type, (void)answer, (void)length;
    h_errno = NO_RECOVERY;
    return -1;
}
