// Takes in what the window system has sent the application so far.
#pragma once

// Returns once every key, click and turn of the wheel the window system
// took before the call has been handed to the application's windows and
// controls (on X the input's server order; elsewhere a plain sync).
void SyncWindowSystemInput();
