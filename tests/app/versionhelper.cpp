// A program that does nothing: only its file matters, read by tst_version.
int main()
{
    return 0;
}
