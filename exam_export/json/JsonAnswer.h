#ifndef QTX_JSON_ANSWER_H
#define QTX_JSON_ANSWER_H

// An answer written for good into AnswerBlocks: UTF-8 text, NUL-terminated, never freed.
// The default, no text, is the empty answer (which is handed out as a text of its own all
// the same).
struct JsonAnswer {
    const char* text = nullptr;
    int size = 0;
    bool ascii = true; // no byte above 0x7f
};

#endif
