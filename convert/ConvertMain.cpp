/*
 * Passes the arguments after the program name to convertMain and returns its exit status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "convert/Convert.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return convertMain(args, std::cout, std::cerr);
}
