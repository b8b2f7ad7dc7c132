// The engine's thread count; see worker_threads.h.
#include "kernel/platform/worker_threads.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace ril {
namespace {

// Works out how many threads parallel work may use. worker_threads prefers the override, then the
// cached start-up count, which comes from RIL_THREADS or from default_worker_threads. The latter
// lowers the affinity count to the tightest CPU quota: cgroup_quota splits the group list,
// smallest_quota climbs from each group to its mount, and group_quota reads the files. Throughout
// the quota helpers 0 means no quota, so minimums skip it.
constexpr int max_threads = 64;
constexpr int default_max_threads = 8;

int thread_override = 0;

// The processors the process may run on.
int affinity_processors()
{
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return CPU_COUNT(&set);
#endif
    const unsigned hardware = std::thread::hardware_concurrency();
    return hardware > 0 ? static_cast<int>(hardware) : 1;
}

bool read_words(const std::string &path, std::string *first, std::string *second)
{
    std::ifstream in(path);
    return static_cast<bool>(in >> *first) && (!second || static_cast<bool>(in >> *second));
}

bool positive_number(const std::string &text, double *value)
{
    char *end = nullptr;
    *value = strtod(text.c_str(), &end);
    // The whole word must be a finite number above zero: "max" stops strtod at its first letter,
    // and -1 fails the sign test.
    return end && *end == '\0' && end != text.c_str() && *value > 0 && isfinite(*value);
}

// Processors granted by one group's files; 0 when it sets no quota.
double group_quota(const std::string &folder, bool version2)
{
    std::string quota, period;
    double q = 0, p = 0;
    if (version2) {
        if (!read_words(folder + "/cpu.max", &quota, &period))
            return 0;
    } else if (!read_words(folder + "/cpu.cfs_quota_us", &quota, nullptr) ||
               !read_words(folder + "/cpu.cfs_period_us", &period, nullptr)) {
        return 0;
    }
    if (!positive_number(quota, &q) || !positive_number(period, &p))
        return 0;  // "max", -1 or unreadable: no quota
    // A fraction is kept here: a quota of 150000 over a period of 100000 gives 1.5, which
    // default_worker_threads rounds up to 2.
    return q / p;
}

// The smallest quota of the group at `path` under `mount` and its parents;
// 0 when none sets one.
double smallest_quota(const std::string &mount, std::string path, bool version2)
{
    double smallest = 0;
    // A parent's quota binds its children too, so "/a/b" is tried as "/a/b", "/a" and then "", the
    // mount itself, where the loop ends.
    for (;;) {
        const double q = group_quota(mount + path, version2);
        if (q > 0 && (smallest == 0 || q < smallest))
            smallest = q;
        const size_t slash = path.find_last_of('/');
        if (path.empty() || slash == std::string::npos)
            break;
        path.erase(slash);
    }
    return smallest;
}

bool has_controller(const std::string &list, const char *name)
{
    // Names are compared whole, so "cpu,cpuacct" holds "cpu" but "cpuset" does not.
    std::stringstream words(list);
    std::string word;
    while (std::getline(words, word, ','))
        if (word == name)
            return true;
    return false;
}

// The CPU quota in processors of the groups named in self_cgroup; 0 for none.
double cgroup_quota(const char *self_cgroup, const char *cgroup_root)
{
    std::ifstream in(self_cgroup);
    std::string line;
    const std::string root = cgroup_root;
    double smallest = 0;
    while (std::getline(in, line)) {
        // Only the first two colons split the line, as in "4:cpu,cpuacct:/a"; further colons stay
        // in the path.
        const size_t a = line.find(':'), b = a == std::string::npos ? a : line.find(':', a + 1);
        if (b == std::string::npos)
            continue;
        const std::string id = line.substr(0, a), controllers = line.substr(a + 1, b - a - 1);
        std::string path = line.substr(b + 1);
        // An empty path stands for the mount, which keeps smallest_quota from reading the same
        // folder twice.
        if (path == "/")
            path.clear();
        double q = 0;
        if (id == "0" && controllers.empty()) {
            // Version 2: one hierarchy, mounted at the root or at its "unified" folder.
            q = smallest_quota(root, path, true);
            if (q == 0)
                q = smallest_quota(root + "/unified", path, true);
        } else if (has_controller(controllers, "cpu")) {
            // A version 1 hierarchy is looked for in a folder named by its full controller list,
            // then under plain "cpu".
            q = smallest_quota(root + "/" + controllers, path, false);
            if (q == 0)
                q = smallest_quota(root + "/cpu", path, false);
        }
        if (q > 0 && (smallest == 0 || q < smallest))
            smallest = q;
    }
    return smallest;
}

int startup_threads()
{
    static const int count = [] {
        const char *text = std::getenv("RIL_THREADS");
        if (text && *text) {
            // Zero, negative or non-numeric text falls through to the default; 100 becomes 64, and
            // the default's cap of 8 does not apply here.
            const long wanted = std::strtol(text, nullptr, 10);
            if (wanted >= 1)
                return wanted > max_threads ? max_threads : static_cast<int>(wanted);
        }
        return default_worker_threads("/proc/self/cgroup", "/sys/fs/cgroup");
    }();
    return count;
}

}  // namespace

int default_worker_threads(const char *self_cgroup, const char *cgroup_root)
{
    int count = affinity_processors();
    const double quota = cgroup_quota(self_cgroup, cgroup_root);
    // Comparing as doubles first means only a quota below count is converted to int. With 8
    // processors, 2.5 gives 3 and 0.5 gives 1.
    if (quota > 0 && quota < count)
        count = static_cast<int>(ceil(quota));
    if (count < 1)
        count = 1;
    return count > default_max_threads ? default_max_threads : count;
}

int worker_threads()
{
    return thread_override > 0 ? thread_override : startup_threads();
}

void set_worker_threads(int threads)
{
    // Negative values become 0, which worker_threads reads as no override.
    thread_override = threads < 0 ? 0 : threads > max_threads ? max_threads : threads;
}

}  // namespace ril
