// Stands in for the log-report uploader: writes its arguments and its standard input to the
// file named by YQ_FAKE_REPORT_OUT (through a temporary file, so a reader never sees half).
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    const char* out = std::getenv("YQ_FAKE_REPORT_OUT");
    if (!out)
        return 2;
    const std::string tmp = std::string(out) + ".tmp";
    FILE* file = std::fopen(tmp.c_str(), "w");
    if (!file)
        return 3;
    for (int i = 1; i < argc; ++i)
        std::fprintf(file, "arg:%s\n", argv[i]);
    std::fprintf(file, "stdin:");
    int c;
    while ((c = std::fgetc(stdin)) != EOF)
        std::fputc(c, file);
    std::fclose(file);
    return std::rename(tmp.c_str(), out) == 0 ? 0 : 4;
}
