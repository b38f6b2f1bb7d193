#pragma once

#include <QByteArray>

// Qt's GIF reader decodes every pixel that the compressed data of the first
// frame holds, whatever the size of the frame or of the picture: a few hundred
// kilobytes can hold billions of pixels of one colour. The picture costs what
// its size warrants only when the first frame is not much bigger than the
// logical screen and its data hold no more pixels than the frame (with some
// slack for sloppy encoders). Walks the blocks and the codes only, without
// decoding; a file whose structure it cannot follow is left to the reader.
bool gifDecodingCostFitsPicture(const QByteArray& bytes);
