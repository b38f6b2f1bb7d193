#pragma once

#include "common/Errors.h"

// A JPEG file whose header reads but whose pixels do not decode: Ouvrir
// leaves the pane empty without a word, every other reader fails with the
// message.
class PixelsNotDecoded : public EJPEG {
public:
    using EJPEG::EJPEG;
};
