#include "log/EventJournal.h"

#include "log/EventLog.h"

#include "config/ItemFile.h"
#include "config/LogCategories.h"

#include <sys/uio.h>
#include <systemd/sd-journal.h>
#include <unistd.h>

#include <array>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

namespace wh {

namespace {

// One id per code, never changed: a log collector matches on them.
constexpr std::array<const char*, 27> kMessageIds{{
    "8717f656b11e4ec9841f580cc51e9baf", // 00 Reset Log
    "bf02b2376d2c4016b768bfe439568ff1", // 01 Accessed
    "f1411d2924ba497d84fbee5f22083906", // 02 Attempted Shutdown
    "71ac1d4c0adf4c619cc78c508f728f76", // 03 Completed Shutdown
    "a2a6b8e9b01749d58ed141d3a06dda75", // 04 Attempted Restart
    "eed3073867e54a99a56da7f167603dca", // 05 Completed Restart
    "a7045c278af042518452b9a0c21a80e1", // 06 Attempted Admin Login
    "7fa5fc74966b4eb5a2c6b863726ec3cb", // 07 Failed Admin Login
    "03849d2cfb8d4dde921037cbefcdf8b3", // 08 Completed Admin Login - Admin
    "45912798380640149ea9099e9d44405c", // 09 Run Program
    "356758ef2cce4f478961097eb70f888d", // 10 Admin Password Change - Admin
    "fb166e02d9004af290a58c788d18c6d6", // 11 Admin Password Change - Root
    "90b75e518d204dab8845af44337cb67f", // 12 Settings Changed
    "a21ebbbe238f422282d570bd3eefef3a", // 13 Added Button
    "a0d693202fbb40349bd734962cea25eb", // 14 Edited Button
    "0ff54256daea4351a8e3687ef9ca7614", // 15 Viewed Log
    "1d784c74071c44ac879bbd3e86fc59f6", // 16 Completed Admin Login - Root
    "49f6912eb5e5474d988d778a3af48a03", // 17 Entered MS-DOS Mode
    "e7644334853d4804b612947c7788bf56", // 18 Started Screen Saver
    "cd0c9462ad894add93dcf443e4b5ee21", // 19 Exited Screen Saver
    "6512e0315dff4906a43b73b96382b1a5", // 20 Completed User Login
    "9926c59428e34cf59f95a85c240c212c", // 21 Failed User Login
    "921a8cbed1aa40cf9093fd235050c380", // 22 Logged Out
    "d1986772b5f643ada78efb6c6257bd54", // 23 Auto-Load File Installed
    "0eb671608f0f4082b9574bd63493ba4a", // 24 Auto-Load File Created
    "0f41f6c9f1bf41bf9d0c8f5120e3deb6", // 25 Floppy Explorer Opened
    "f9040909c52c4268a4f82e58b084df9d", // 26 Shell Restarted
}};

const QString kMask = QStringLiteral("********");

// syslog priorities: a refused log-in and a shell that died are warnings, the rest information.
int priorityOf(EventCode code) {
    switch (code) {
    case EventCode::AdminLoginFailed:
    case EventCode::UserLoginFailed:
    case EventCode::ShellRestarted:
        return 4;
    default:
        return 6;
    }
}

// A text as usage.log stores it (quotes and line breaks replaced, what Windows-1252 lacks as "?"), in UTF-8.
QByteArray asStored(const QString& text) {
    return fromCp1252(toCp1252(sanitizeItemText(text))).toUtf8();
}

QByteArray field(const char* name, const QByteArray& value) {
    return QByteArray(name) + '=' + value;
}

// The events waiting for the sender thread. It is made once per process (a child after fork makes its
// own) and never freed: the thread may still be waiting on a stuck journal when the program ends.
class JournalQueue {
  public:
    static constexpr std::size_t kMaxWaiting = 512;

    void push(std::vector<QByteArray> fields) {
        {
            const std::lock_guard lock(m_mutex);
            if (m_waiting.size() >= kMaxWaiting) {
                if (!m_warned) {
                    m_warned = true;
                    qCWarning(lcLog)
                        << "the system journal takes no events: later events go to usage.log only";
                }
                return;
            }
            m_waiting.push_back(std::move(fields));
        }
        m_wake.notify_one();
    }

    bool flush(std::chrono::milliseconds limit) {
        std::unique_lock lock(m_mutex);
        return m_done.wait_for(lock, limit, [this] { return m_waiting.empty() && !m_sending; });
    }

    void run() {
        for (;;) {
            std::vector<QByteArray> fields;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return !m_waiting.empty(); });
                fields = std::move(m_waiting.front());
                m_waiting.pop_front();
                m_sending = true;
            }
            send(fields);
            {
                const std::lock_guard lock(m_mutex);
                m_sending = false;
                // The journal has caught up: the next time it falls behind is warned about again.
                if (m_waiting.empty())
                    m_warned = false;
            }
            m_done.notify_all();
        }
    }

  private:
    static void send(const std::vector<QByteArray>& fields) {
        std::vector<iovec> iov;
        iov.reserve(fields.size());
        for (const QByteArray& f : fields)
            iov.push_back(iovec{const_cast<char*>(f.constData()), static_cast<size_t>(f.size())});
        // A missing journal socket is no error; any other failure leaves the event in usage.log only.
        sd_journal_sendv(iov.data(), static_cast<int>(iov.size()));
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::deque<std::vector<QByteArray>> m_waiting;
    bool m_sending = false;
    bool m_warned = false;
};

std::mutex g_queueMutex;
JournalQueue* g_queue = nullptr;
pid_t g_queuePid = 0;

JournalQueue& queue() {
    const std::lock_guard lock(g_queueMutex);
    if (g_queue == nullptr || g_queuePid != ::getpid()) {
        // The thread of a parent process does not live on in a child: the child starts its own.
        g_queue = new JournalQueue; // NOLINT(cppcoreguidelines-owning-memory): lives as long as the process
        g_queuePid = ::getpid();
        std::thread([q = g_queue] { q->run(); }).detach();
        static const bool flushAtExit = [] {
            // The last events of a run (a command-line install) reach the journal before the program ends.
            std::atexit([] { flushJournal(std::chrono::milliseconds(500)); });
            return true;
        }();
        (void)flushAtExit;
    }
    return *g_queue;
}

} // namespace

QByteArray eventMessageId(EventCode code) {
    const auto index = static_cast<std::size_t>(code);
    return index < kMessageIds.size() ? QByteArray(kMessageIds[index]) : QByteArray();
}

QString journalCallerText(EventCode code, const QString& callerText) {
    switch (code) {
    case EventCode::AdminLoginFailed:
        if (callerText.isEmpty() || callerText == QLatin1String("False"))
            return callerText;
        return kMask;
    case EventCode::UserLoginFailed: {
        const qsizetype cut = callerText.lastIndexOf(QLatin1String(", "));
        if (cut < 0)
            return callerText.isEmpty() ? callerText : kMask;
        const QString typed = callerText.mid(cut + 2);
        return callerText.left(cut + 2) + (typed.isEmpty() ? QString() : kMask);
    }
    default:
        return callerText;
    }
}

std::vector<QByteArray> journalFields(EventCode code, const QString& callerText, const QString& timestamp) {
    const QString detail = eventTakesText(code) ? journalCallerText(code, callerText) : QString();
    const QByteArray text = asStored(eventText(code) + detail);
    std::vector<QByteArray> out{
        field("MESSAGE", text),
        field("MESSAGE_ID", eventMessageId(code)),
        field("PRIORITY", QByteArray::number(priorityOf(code))),
        field("SYSLOG_IDENTIFIER", "wardenhouse"),
        field("WARDENHOUSE_EVENT", eventCodeField(code).toLatin1()),
        field("WARDENHOUSE_TEXT", text),
    };
    if (eventTakesText(code))
        out.push_back(field("WARDENHOUSE_DETAIL", asStored(detail)));
    out.push_back(field("WARDENHOUSE_TIME", timestamp.toLatin1()));
    return out;
}

void sendToJournal(std::vector<QByteArray> fields) {
    queue().push(std::move(fields));
}

bool flushJournal(std::chrono::milliseconds limit) {
    JournalQueue* q = nullptr;
    {
        const std::lock_guard lock(g_queueMutex);
        if (g_queue != nullptr && g_queuePid == ::getpid())
            q = g_queue;
    }
    return q == nullptr || q->flush(limit);
}

} // namespace wh
