#include "support/PauseStubs.h"

namespace
{
PausePieceRecorder* s_recorder = nullptr;
}

void SkipPause(unsigned long)
{
}

PausePieceRecorder::PausePieceRecorder(PtyPair& pty)
    : m_pty(pty), m_previous(SetPauseFunction(ReadPieceInsteadOfPausing))
{
    s_recorder = this;
}

PausePieceRecorder::~PausePieceRecorder()
{
    SetPauseFunction(m_previous);
    s_recorder = nullptr;
}

std::vector<std::string> PausePieceRecorder::Collect(const std::function<void()>& send)
{
    m_pauses.clear();
    m_pieces.clear();
    m_starved = false;
    send();
    std::vector<std::string> pieces = m_pieces;
    const std::string rest = m_pty.ReadAvailable(50);
    if (!rest.empty())
        pieces.push_back(rest);
    return pieces;
}

void PausePieceRecorder::ReadPieceInsteadOfPausing(unsigned long milliseconds)
{
    PausePieceRecorder& self = *s_recorder;
    self.m_pauses.push_back(milliseconds);
    std::string piece;
    while (!self.m_starved)
    {
        const std::string byte = self.m_pty.ReadExactly(1, 1000);
        if (byte.empty())
        {
            self.m_starved = true;
            break;
        }
        piece += byte;
        if (byte[0] == self.m_terminator)
            break;
    }
    piece += self.m_pty.ReadAvailable(2);
    self.m_pieces.push_back(piece);
}
