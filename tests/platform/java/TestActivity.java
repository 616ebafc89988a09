// An activity with the seven methods the native side calls; it records
// every call in its fields.
public class TestActivity {
    public int signInCalls;
    public int postCalls;
    public String lastAchievement;
    public boolean lastFlag = true;
    public int showCalls;
    public int schemeCalls;
    public String lastScheme;
    public boolean schemeAnswer = true;
    public float dpi = 320.5f;
    public float refreshRate = 90.0f;
    public int language = 20;

    public void signIn() { signInCalls++; }
    public void postAchievement(String id, boolean flag) {
        postCalls++;
        lastAchievement = id;
        lastFlag = flag;
    }
    public void showAchievements() { showCalls++; }
    public boolean openScheme(String text) {
        schemeCalls++;
        lastScheme = text;
        return schemeAnswer;
    }
    public float getDisplayDpi() { return dpi; }
    public float getRefreshRate() { return refreshRate; }
    public int getCurrentLanguage() { return language; }
}
