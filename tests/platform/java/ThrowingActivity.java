// Every method throws after counting its call.
public class ThrowingActivity {
    public int calls;

    private RuntimeException fail() {
        calls++;
        return new IllegalStateException("activity failure");
    }
    public void signIn() { throw fail(); }
    public void postAchievement(String id, boolean flag) { throw fail(); }
    public void showAchievements() { throw fail(); }
    public boolean openScheme(String text) { throw fail(); }
    public float getDisplayDpi() { throw fail(); }
    public float getRefreshRate() { throw fail(); }
    public int getCurrentLanguage() { throw fail(); }
}
