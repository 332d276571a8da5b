// Entry point of the restaurant executable.
int main() { return 0; }
