/*
 * Lowers only the soft limit and leaves the hard one alone, so the destructor can raise it back
 * without privileges.
 */
#include "testing/file_size_limit.h"

namespace ril {

FileSizeLimit::FileSizeLimit(std::size_t bytes)
{
    getrlimit(RLIMIT_FSIZE, &was_);
    handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit low = was_;
    low.rlim_cur = static_cast<rlim_t>(bytes);
    setrlimit(RLIMIT_FSIZE, &low);
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &was_);
    std::signal(SIGXFSZ, handler_);
}

}  // namespace ril
