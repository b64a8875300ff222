// A program that does not link the bundle mark.
int main() {
    return 0;
}
