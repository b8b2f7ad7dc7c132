// The pages this thread has faulted in so far that mapped fresh memory
// (minor faults): a word run again that writes into memory it kept mapped
// faults in few, one that gets fresh memory faults in every page it writes.
#pragma once

namespace ril {

long thread_minor_faults();

}  // namespace ril
