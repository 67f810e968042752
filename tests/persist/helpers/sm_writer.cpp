// Child program for the killed-writer test: saves records first, first+1, … in a tight loop and
// reports each finished save on stdout ("<i>\n"), until it is killed or has saved `count` records.
// Usage: sm_writer <data folder> <first> <count>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "../SaveTestSupport.h"
#include "persist/sm.h"
#include "platform/core/Log.h"
#include "platform/storage/DataFolder.h"

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    pb::Log::SetEcho(false);
    pb::DataFolder::Set(argv[1]);
    const int first = std::atoi(argv[2]);
    const int count = std::atoi(argv[3]);
    for (int i = first; i < first + count; ++i) {
        pb::sm::Save(pb::test::WriterRecord(i));
        const std::string ack = std::to_string(i) + "\n";
        if (::write(STDOUT_FILENO, ack.data(), ack.size()) != static_cast<ssize_t>(ack.size())) return 3;
    }
    return 0;
}
