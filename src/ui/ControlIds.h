#pragma once

// Window and menu identifiers of the main frame and the tray icon's menu.
enum
{
    ID_SCROLL_PS = 1001,
    ID_SPLIT_PS = 1002,
    ID_PS_TEXT = 1003,
    ID_RT_TEXT = 1004,
    ID_SEND_TO_PS = 1005,
    ID_SEND_TO_RT = 1006,
    ID_SEND_CURRENT = 1007,
    ID_SEND_PS = 1008,
    ID_SEND_RT = 1009,
    ID_CONNECT = 1010,
    ID_STATIC_TEXT = 1011,
    ID_TEST_CONNECTION = 1012,
    ID_PROTOCOL = 1013,
    ID_RESTORE = 1020,
    ID_HIDE_WINDOW = 1021,
    ID_STATION_IDENTITY = 1022,
    ID_MESSAGES = 1023,
    ID_COM_PORT = 1030,
    ID_LANGUAGE_FIRST = 1100,
    ID_LANGUAGE_LAST = 1250
};
