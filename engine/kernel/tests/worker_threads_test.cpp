// The default worker count: the affinity mask, lowered to a control group's
// CPU quota; RIL_THREADS is read before either.
#include <gtest/gtest.h>

#include <sched.h>

#include <string>

#include "kernel/platform/worker_threads.h"
#include "testing/scratch_dir.h"

namespace ril {
namespace {

// Runs with the affinity mask cut to `cpus` of the processors it had, and
// puts the old mask back.
class AffinityMask {
public:
    explicit AffinityMask(int cpus)
    {
        sched_getaffinity(0, sizeof old_, &old_);
        cpu_set_t set;
        CPU_ZERO(&set);
        int taken = 0;
        for (int c = 0; c < CPU_SETSIZE && taken < cpus; c++)
            if (CPU_ISSET(c, &old_)) {
                CPU_SET(c, &set);
                taken++;
            }
        available_ = taken;
        sched_setaffinity(0, sizeof set, &set);
    }
    ~AffinityMask() { sched_setaffinity(0, sizeof old_, &old_); }
    int available() const { return available_; }

private:
    cpu_set_t old_;
    int available_ = 0;
};

}  // namespace

TEST(WorkerThreads, DefaultFollowsTheAffinityMask)
{
    ScratchDir dir;
    const std::string none = dir.write("cgroup", "0::/\n");
    for (int cpus : {1, 2, 3}) {
        AffinityMask mask(cpus);
        if (mask.available() < cpus)
            GTEST_SKIP() << "fewer than " << cpus << " processors";
        EXPECT_EQ(cpus, default_worker_threads(none.c_str(), dir.path().c_str()));
    }
}

// Group files as the kernel lays them out, for versions 2 and 1; each case
// runs on one, two or three processors, so the answer is the smaller of the
// mask and the quota rounded up.
TEST(WorkerThreads, DefaultFollowsTheControlGroupQuota)
{
    const struct {
        const char *name;
        const char *self;  // the process's /proc/self/cgroup
        const char *files; // path=text lines under the mount root
        int quota;         // processors granted, 0 for no quota
    } cases[] = {
        {"v2 no quota", "0::/job\n", "job/cpu.max=max 100000\n", 0},
        {"v2 two", "0::/job\n", "job/cpu.max=200000 100000\n", 2},
        {"v2 one and a half rounds up", "0::/job\n", "job/cpu.max=150000 100000\n", 2},
        {"v2 a tenth is one", "0::/job\n", "job/cpu.max=10000 100000\n", 1},
        {"v2 parent's quota", "0::/a/b\n", "a/cpu.max=100000 100000\na/b/cpu.max=max 100000\n", 1},
        {"v2 at the root (a group name space)", "0::/\n", "cpu.max=100000 100000\n", 1},
        {"v2 under unified", "0::/job\n", "unified/job/cpu.max=100000 100000\n", 1},
        {"v1 cpu,cpuacct", "4:memory:/x\n3:cpu,cpuacct:/job\n",
         "cpu,cpuacct/job/cpu.cfs_quota_us=100000\ncpu,cpuacct/job/cpu.cfs_period_us=100000\n", 1},
        {"v1 no quota", "1:cpu:/job\n", "cpu/job/cpu.cfs_quota_us=-1\ncpu/job/cpu.cfs_period_us=100000\n", 0},
        {"v1 cpuacct alone is no cpu", "2:cpuacct:/job\n",
         "cpuacct/job/cpu.cfs_quota_us=100000\ncpuacct/job/cpu.cfs_period_us=100000\n", 0},
        {"garbage", "nonsense\n0::/job\n", "job/cpu.max=lots\n", 0},
        {"no files", "0::/job\n1:cpu:/job\n", "", 0},
    };
    for (int cpus : {1, 2, 3}) {
        AffinityMask mask(cpus);
        if (mask.available() < cpus)
            GTEST_SKIP() << "fewer than " << cpus << " processors";
        for (const auto &c : cases) {
            ScratchDir dir;
            const std::string self = dir.write("self", c.self);
            std::string files = c.files;
            for (size_t at = 0; at < files.size();) {
                const size_t end = files.find('\n', at), eq = files.find('=', at);
                dir.write("mount/" + files.substr(at, eq - at), files.substr(eq + 1, end - eq - 1) + "\n");
                at = end + 1;
            }
            const int want = c.quota > 0 && c.quota < cpus ? c.quota : cpus;
            EXPECT_EQ(want, default_worker_threads(self.c_str(), dir.file("mount").c_str()))
                << c.name << " on " << cpus << " processors";
        }
    }
}

}  // namespace ril
