#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Pause.h"
#include "support/PtyPair.h"

// A pause that returns at once, for tests about bytes rather than pacing.
void SkipPause(unsigned long milliseconds);

// Puts another pause in place for the life of the object.
class ScopedPause
{
public:
    explicit ScopedPause(PauseFunction pause = SkipPause) : m_previous(SetPauseFunction(pause)) {}
    ~ScopedPause() { SetPauseFunction(m_previous); }
    ScopedPause(const ScopedPause&) = delete;
    ScopedPause& operator=(const ScopedPause&) = delete;

private:
    PauseFunction m_previous;
};

// Stands in for the pause between protocol messages: instead of waiting, it reads from the pty
// one line or frame up to its last byte, plus whatever else is already on the line. So every
// message is seen on its own, and a sender that wrote ahead of its pauses shows up as a piece
// too long. One recorder at a time.
class PausePieceRecorder
{
public:
    explicit PausePieceRecorder(PtyPair& pty);
    ~PausePieceRecorder();
    PausePieceRecorder(const PausePieceRecorder&) = delete;
    PausePieceRecorder& operator=(const PausePieceRecorder&) = delete;

    // The last byte of a message: '\r' for PIRA lines, 0x02 for PCS-Electronics frames.
    void SetTerminator(char terminator) { m_terminator = terminator; }

    // Runs the send and returns what it wrote, one piece per pause; anything written after the
    // last pause comes as one more piece.
    std::vector<std::string> Collect(const std::function<void()>& send);

    // The pauses the last Collect saw, in milliseconds.
    const std::vector<unsigned long>& Pauses() const { return m_pauses; }
    void ClearPauses() { m_pauses.clear(); }

private:
    static void ReadPieceInsteadOfPausing(unsigned long milliseconds);

    PtyPair& m_pty;
    char m_terminator = '\r';
    std::vector<unsigned long> m_pauses;
    std::vector<std::string> m_pieces;
    bool m_starved = false;  // a pause found nothing to read; later ones do not wait again
    PauseFunction m_previous;
};
