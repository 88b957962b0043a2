#pragma once

// How a write or the final drain ended, on a serial line or a network connection.
enum class PortWriteStatus
{
    Done,
    Stalled,  // no byte could leave for the stall limit: flow control held, adapter hung, a
              // peer that stopped reading
    Failed,   // the write was refused: the device vanished (EIO, ENXIO), the connection broke
};
