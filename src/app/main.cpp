/*
 * Entry point that hands its arguments to runEnlazures and returns its result.
 */
#include "startup.h"

int main(int argc, char **argv)
{
    return runEnlazures(argc, argv);
}
