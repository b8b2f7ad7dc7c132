// The older export family: the message buffer, and commands and items on the
// library's global root instead of a host's root cell.
#include "ril.h"
#include "kernel/message_buffer.h"
#include "kernel/platform/c_locale.h"

int rilGetMsgBuf(char *out, int length)
{
    ril::c_locale_scope guard;
    return ril::copy_message_buffer(out, length);
}

int rilClearMsgBuf(void)
{
    ril::c_locale_scope guard;
    ril::clear_message_buffer();
    return 0;
}

int set_RIL_message_window(void *window)
{
    ril::c_locale_scope guard;
    ril::set_message_window(window);
    return 0;
}

int rilSetMsgWin(void *window)
{
    return set_RIL_message_window(window);
}
