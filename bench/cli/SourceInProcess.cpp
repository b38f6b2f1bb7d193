// The batch program's pictures read in its own process, by the same readers
// the workers use.
#include "app/cli/OpenedSource.h"

#include "imaging/readers/OpenedPicture.h"

Picture openedSource(const std::string& file)
{
    Picture source;
    source.setGraphic(readAsOpened(file));
    return source;
}

void prestartDecoding(int, bool)
{
}
