// A shared object that is no plug-in: it lacks the entry point.
extern "C" int foreignAnswer() {
    return 42;
}
