// The floor of chem_load_bench: a C++ program that starts and ends.
int main() { return 0; }
