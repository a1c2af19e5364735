// The program a layer's link check links: the layer's objects need nothing of its own.
int main() {
    return 0;
}
