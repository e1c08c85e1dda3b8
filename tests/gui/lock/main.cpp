/*
 * Hands the command line to the shared runner for the registered test classes and returns its exit
 * status.
 */
#include "../admin/GuiTest.h"

int main(int argc, char** argv) {
    return wh::test::RunRegisteredTests(argc, argv);
}
