#pragma once

// GDI+ started on first use and shut down by the toolkit's Term.
class GdiplusSession {
public:
    static bool Start();
    static void Stop();
};
