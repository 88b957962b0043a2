#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <wx/string.h>

#include "engine/encoder/EncoderLink.h"
#include "support/PtyPair.h"

// Pseudo-terminals standing in for several encoders at once.
class EncoderPtys
{
public:
    explicit EncoderPtys(std::size_t count);

    bool AreOpen() const;
    std::size_t Count() const { return m_ptys.size(); }
    PtyPair& operator[](std::size_t index) { return *m_ptys[index]; }
    const std::string& Path(std::size_t index) const { return m_ptys[index]->SlavePath(); }

private:
    std::vector<std::unique_ptr<PtyPair>> m_ptys;
};

// The port names as one ';'-separated list, as a port box or key holds it.
wxString JoinPortNames(const std::vector<std::string>& names);

// What one encoder receives from a send of these texts: the bytes of a link of its own, with
// these settings and a fresh cache, on a pseudo-terminal of its own. The pause must be skipped.
std::string OneEncoderBytes(LinkSettings settings, const wxString& ps, const wxString& rt);
