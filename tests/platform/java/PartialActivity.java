// Some methods missing, some with another signature than the native side
// asks for; only signIn and getRefreshRate match.
public class PartialActivity {
    public int signInCalls;
    public int otherCalls;

    public void signIn() { signInCalls++; }
    public void postAchievement(String id) { otherCalls++; }
    public boolean openScheme(String text, int flags) { otherCalls++; return true; }
    public int getDisplayDpi() { otherCalls++; return 480; }
    public float getRefreshRate() { return 120.0f; }
    public static int getCurrentLanguage() { return 0; }
}
