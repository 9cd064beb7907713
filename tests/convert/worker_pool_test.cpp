// The pool of two workers: how they take jobs, and what a conversion does
// when a worker fails, is gone, or cannot be reached.
#include <chrono>
#include <stdexcept>

#include "convert/worker_pool.h"
#include "convert_fixture.h"

namespace {

using WorkerPoolTest = ConvertFixture;
using Clock = std::chrono::steady_clock;

DWORD g_ranOn[2];

int RecordThread(const RECT*, IVrxImage*, const RECT*, IVrxImage*, int threadIndex, int)
{
    g_ranOn[threadIndex] = GetCurrentThreadId();
    return 0;
}

int Throw(const RECT*, IVrxImage*, const RECT*, IVrxImage*, int threadIndex, int)
{
    if (threadIndex == 1) throw std::runtime_error("inside a job");
    return 0;
}

volatile LONG g_slowFieldsDone;

// Worker 0 takes its time over its field.
int SlowOnWorker0(const RECT*, IVrxImage*, const RECT*, IVrxImage*, int threadIndex, int)
{
    if (threadIndex == 0) Sleep(150);
    InterlockedIncrement(&g_slowFieldsDone);
    return 0;
}

// Worker 1 waits at the gate inside its field; worker 0 opens it a moment
// after it starts its own.
HANDLE g_gate;

int WaitAtGate(const RECT*, IVrxImage*, const RECT*, IVrxImage*, int threadIndex, int)
{
    if (threadIndex == 1) WaitForSingleObject(g_gate, 5000);
    return 0;
}

int OpenGate(const RECT*, IVrxImage*, const RECT*, IVrxImage*, int threadIndex, int)
{
    if (threadIndex == 0) {
        Sleep(20);
        SetEvent(g_gate);
    }
    return 0;
}

struct PostedJob {
    ConvertJob job = {};
    PostedJob(ConvertFieldFn fn)
    {
        job.fn = fn;
        job.done[0] = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        job.done[1] = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    }
    ~PostedJob()
    {
        CloseHandle(job.done[0]);
        CloseHandle(job.done[1]);
    }
    DWORD Wait() { return WaitForMultipleObjects(2, job.done, TRUE, 1000); }
};

TEST_F(WorkerPoolTest, AnyMessageWithAJobAddressRunsOnBothWorkersAndWParamZeroIsSkipped)
{
    g_ranOn[0] = g_ranOn[1] = 0;
    PostedJob posted(RecordThread);
    EXPECT_EQ(PostToWorkers(WM_COMMAND, 0, 0), 2);
    EXPECT_EQ(PostToWorkers(WM_APP + 7, reinterpret_cast<WPARAM>(&posted.job), 0), 2);
    ASSERT_EQ(posted.Wait(), WAIT_OBJECT_0);
    EXPECT_EQ(g_ranOn[0], g_workerThreadId[0]);
    EXPECT_EQ(g_ranOn[1], g_workerThreadId[1]);
    EXPECT_NE(g_workerThreadId[0], g_workerThreadId[1]);
}

TEST_F(WorkerPoolTest, ThePoolLastsUntilItsLastHolderStopsIt)
{
    EXPECT_EQ(StartWorkers(), 1);
    EXPECT_EQ(g_workerRefCount, 2);
    EXPECT_EQ(StopWorkers(), 1);
    EXPECT_EQ(g_workerRefCount, 1);
    PostedJob posted(RecordThread);
    PostToWorkers(WM_COMMAND, reinterpret_cast<WPARAM>(&posted.job), 0);
    EXPECT_EQ(posted.Wait(), WAIT_OBJECT_0) << "the pool ended with a holder left";

    delete convert_;
    convert_ = nullptr;
    EXPECT_EQ(g_workerRefCount, 0);
    EXPECT_EQ(g_workerThread[0], nullptr);
    EXPECT_EQ(g_workerThread[1], nullptr);
    // A later holder starts a new pair.
    convert_ = new CConvert;
    PostedJob again(RecordThread);
    PostToWorkers(WM_COMMAND, reinterpret_cast<WPARAM>(&again.job), 0);
    EXPECT_EQ(again.Wait(), WAIT_OBJECT_0);
}

// A fault inside a kernel (the source's pixels cannot be read) fails that
// conversion at once; the workers live on and the next conversion works.
TEST_F(WorkerPoolTest, AFaultInsideAJobFailsTheConversionAndTheNextOneWorks)
{
    IVrxImage* src = Source(Bgra(64, 16));
    IVrxImage* dst = Image(Yuy2(64, 16));
    for (int faulting = 0; faulting < 2; ++faulting) {
        SCOPED_TRACE(faulting ? "both workers fault" : "one worker faults");
        core_.FailNext(TestbedCallImageData, faulting + 1);
        const auto start = Clock::now();
        const HRESULT hr = convert_->Output(src, dst, ScaleNone);
        EXPECT_EQ(hr, E_FAIL);
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
        core_.Reset();
        const std::vector<BYTE> expected = Expected(src, RECT{0, 0, 64, 16}, dst, 0, 0, Snapshot(dst));
        ASSERT_EQ(convert_->Output(src, dst, ScaleNone), S_OK);
        EXPECT_EQ(FirstDifference(Snapshot(dst), expected, dst->GetPitch()), "");
    }
}

TEST_F(WorkerPoolTest, AnExceptionInsideAJobFailsItWithoutEndingTheWorker)
{
    PostedJob thrown(Throw);
    EXPECT_EQ(RunJobOnWorkers(&thrown.job), E_UNEXPECTED);
    EXPECT_EQ(thrown.job.status[0], S_OK);
    EXPECT_EQ(thrown.job.status[1], E_UNEXPECTED);
    g_ranOn[1] = 0;
    PostedJob next(RecordThread);
    EXPECT_EQ(RunJobOnWorkers(&next.job), S_OK);
    EXPECT_EQ(g_ranOn[1], g_workerThreadId[1]);
}

// A worker that has ended (here told to quit by someone else) can neither
// take a job nor be waited for: conversions fail at once, and stopping the
// pool does not wait for it.
TEST_F(WorkerPoolTest, AWorkerThatHasEndedFailsConversionsAndDoesNotHoldUpTheStop)
{
    IVrxImage* src = Source(Bgra(32, 8));
    IVrxImage* dst = Image(Yuy2(32, 8));
    ASSERT_TRUE(PostThreadMessageA(g_workerThreadId[1], WM_QUIT, 0, 0));
    ASSERT_EQ(WaitForSingleObject(g_workerThread[1], 1000), WAIT_OBJECT_0);

    auto start = Clock::now();
    EXPECT_TRUE(FAILED(convert_->Output(src, dst, ScaleNone)));
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
    // The worker that did get the job is waited for: the job is done with
    // before the conversion returns.
    g_slowFieldsDone = 0;
    PostedJob slow(SlowOnWorker0);
    EXPECT_TRUE(FAILED(RunJobOnWorkers(&slow.job)));
    EXPECT_EQ(g_slowFieldsDone, 1);

    start = Clock::now();
    delete convert_;
    convert_ = nullptr;
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(g_workerRefCount, 0);
}

// A worker whose thread could not be started (the pool then has neither its
// handle nor its identifier) is not posted to and not waited for.
TEST_F(WorkerPoolTest, AWorkerThatNeverStartedFailsConversionsWithoutWaiting)
{
    IVrxImage* src = Source(Bgra(32, 8));
    IVrxImage* dst = Image(Yuy2(32, 8));
    const HANDLE thread = g_workerThread[1];
    const DWORD id = g_workerThreadId[1];
    g_workerThread[1] = nullptr;
    g_workerThreadId[1] = 0;
    const auto start = Clock::now();
    const HRESULT hr = convert_->Output(src, dst, ScaleNone);
    const auto took = Clock::now() - start;
    g_workerThread[1] = thread;
    g_workerThreadId[1] = id;
    EXPECT_TRUE(FAILED(hr));
    EXPECT_LT(took, std::chrono::seconds(1));
    // Worker 0 finished its share and serves the next conversion.
    EXPECT_EQ(convert_->Output(src, dst, ScaleNone), S_OK);
}

// A worker that takes the job but leaves its loop before running it (a quit
// queued ahead of the job) is found gone: the conversion fails within a
// second instead of waiting for a field that never comes.
TEST_F(WorkerPoolTest, AWorkerThatEndsWithTheJobInItsQueueFailsItWithinASecond)
{
    g_gate = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    PostedJob busy(WaitAtGate);
    ASSERT_EQ(PostToWorkers(WM_COMMAND, reinterpret_cast<WPARAM>(&busy.job), 0), 2);
    ASSERT_TRUE(PostThreadMessageA(g_workerThreadId[1], WM_QUIT, 0, 0));

    ConvertJob job = {};
    job.fn = OpenGate;
    const auto start = Clock::now();
    EXPECT_EQ(RunJobOnWorkers(&job), E_FAIL);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(job.status[0], S_OK);
    EXPECT_EQ(WaitForSingleObject(g_workerThread[1], 1000), WAIT_OBJECT_0);
    EXPECT_EQ(busy.Wait(), WAIT_OBJECT_0);
    CloseHandle(g_gate);
}

}  // namespace
