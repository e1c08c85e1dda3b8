// Placeholder until the lock screen lands.
int main() { return 0; }
