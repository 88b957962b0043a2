#pragma once

struct ScreenReaderProbe;

// Whether the session's assistive technology says a screen reader is on: the ScreenReaderEnabled
// property of org.a11y.Status, which the accessibility bus launcher keeps on the session bus and
// which screen readers set when they start. Nothing here waits: Start() asks in the background,
// and the answer is kept and followed as it changes. Before the first answer, and without a
// session bus or a launcher, no screen reader is on. Neither a bus (FindSessionBusAddress) nor a
// launcher that is not running is started for this.
class ScreenReaderWatch
{
public:
    ScreenReaderWatch() = default;
    ~ScreenReaderWatch();
    ScreenReaderWatch(const ScreenReaderWatch&) = delete;
    ScreenReaderWatch& operator=(const ScreenReaderWatch&) = delete;

    void Start();
    bool IsScreenReaderOn() const;

private:
    ScreenReaderProbe* m_probe = nullptr;
};
