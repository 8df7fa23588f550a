// A window with nothing in it: no text, so nothing of fontconfig is asked for.
#include "Window.h"

int main(int argc, char** argv)
{
    return twolink::bench::ShowWindow<QWidget>(argc, argv);
}
