// The drafts folder: this instance's draft on a timer, its lock record, and the drafts of ended
// instances offered back at start.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/recovery.h"
#include "platform/frame_host.h"

class CQuorvelView;

// The timer of the drafts, on the frame's window.
constexpr UINT kDraftTimerId = 17;
// A draft is written this long after the last change stops...
constexpr unsigned long long kDraftIdleMs = 2000;
// ... and at least this often while changes go on.
constexpr unsigned long long kDraftLongestMs = 30000;
// How often a draft being written is looked at.
constexpr unsigned long long kDraftPollMs = 50;

// A draft left by an instance that no longer runs.
struct DraftOfEndedInstance {
    std::string file;  // the draft's own path
    RecoveredText text;
};

class DraftKeeper {
  public:
    DraftKeeper();
    DraftKeeper(const DraftKeeper&) = delete;
    DraftKeeper& operator=(const DraftKeeper&) = delete;
    // Abandons a draft being written (see Discard).
    ~DraftKeeper();

    // After every input: a change starts the timer, a text no longer modified (saved,
    // discarded) loses its draft, and the lock record follows the text's file.
    void AfterInput(const CQuorvelView& view, IFrameHost& host);
    // The drafts timer is due: writes the draft when it is time, or looks at the one being written.
    void OnTimer(const CQuorvelView& view, IFrameHost& host);
    // Writes the draft now, on this thread (a termination signal; a draft just taken back).
    bool WriteNow(const CQuorvelView& view);
    // Waits until a draft being written is in place (the scenario player, for a fixed result).
    void WaitForWrite();
    // The program ends normally: neither the draft nor the lock record stays.
    void Discard(IFrameHost* pHost);
    void RemoveLock();

    // Drafts of instances that no longer run, newest first, with the older versions' single
    // recovery file among them; drafts of running instances are left alone. Lock records and
    // half-written drafts of ended instances are removed on the way.
    std::vector<DraftOfEndedInstance> DraftsOfEndedInstances() const;
    // Draft files that hold nothing readable; each is renamed to its name + ".damaged" and the
    // new name returned, so that it is reported once and kept for the user.
    std::vector<std::string> SetAsideUnreadableDrafts() const;
    // Whether another running instance has this file open.
    bool IsOpenElsewhere(const std::string& path) const;

    const std::string& DraftFile() const { return m_strDraft; }
    bool IsWriting() const { return m_child > 0; }

  private:
    // What a draft on disk must agree with: the lines, the file and the form.
    using TextKey = std::tuple<unsigned long long, std::string, int, bool, int>;
    static TextKey KeyOf(const CQuorvelView& view);
    DraftHeader HeaderOf(const CQuorvelView& view) const;
    void StartWrite(const CQuorvelView& view);
    // Looks at the process writing the draft; bWait: until it ends.
    void CollectWrite(bool bWait);
    void CancelWrite();
    void ArmTimer(IFrameHost& host, unsigned long long now);
    void UpdateLock(const std::string& path);

    std::string m_strFolder;
    std::string m_strDraft;
    std::string m_strDraftPart;
    std::string m_strLock;

    std::optional<TextKey> m_lastKey;
    bool m_bDraftOnDisk = false;
    // The changes not in a draft yet: when the first and the last came.
    std::optional<unsigned long long> m_dirtySince;
    unsigned long long m_nLastChange = 0;
    bool m_bTimerSet = false;
    // The process writing a draft from its copy of the text, and the changes it does not hold.
    pid_t m_child = -1;
    std::optional<unsigned long long> m_childDirtySince;

    std::string m_strLockedPath;
};
