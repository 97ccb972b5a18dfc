#pragma once
// Where a window's skin document comes from. Only the zip archive beside the program
// and plain files in the resource path are supported; the values keep the numbering
// the windows answer with (a zip archive is 2).
enum UILIB_RESOURCETYPE {
    UILIB_FILE = 1,
    UILIB_ZIP = 2,
};
